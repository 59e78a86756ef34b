#pragma once
// Test helper: ezdxf (Debian package python3-ezdxf, which scripts/deps.sh
// installs) loads a DXF file and audits it. The output has one line per
// error ("ERROR code message") and per fix ("FIX code message"), then the
// layer names ("LAYERS a b ..."); exit code 3 when ezdxf is missing.
#include <string>

#include "dwgkit/testing/process.h"

namespace dwgkit {

inline const char* const kEzdxfAuditScript = R"(
import sys
try:
    import ezdxf
except ImportError:
    print("MISSING python3-ezdxf")
    sys.exit(3)
doc = ezdxf.readfile(sys.argv[1])
auditor = doc.audit()
for e in auditor.errors:
    print("ERROR", e.code, e.message)
for f in auditor.fixes:
    print("FIX", f.code, f.message)
print("LAYERS", " ".join(sorted(l.dxf.name for l in doc.layers)))
)";

inline ProcessResult ezdxf_audit(const std::string& dxf) {
  return run_process({"/usr/bin/python3", "-c", kEzdxfAuditScript, dxf}, 300);
}

}  // namespace dwgkit
