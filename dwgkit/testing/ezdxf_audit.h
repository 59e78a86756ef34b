#pragma once
// Test helper: ezdxf (Debian package python3-ezdxf, which scripts/deps.sh
// installs) loads a DXF file and audits it. The output has one line per
// error ("ERROR code message") and per fix ("FIX code message"), then the
// layer names ("LAYERS a b ..."); exit code 3 when ezdxf is missing.
#include <gtest/gtest.h>

#include <string>

#include "dwgkit/testing/process.h"
#include "dwgkit/writer.h"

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

// Writes the drawing's DXF form to the path dxf and has ezdxf audit it; the
// audit's output goes to *output when given. The test fails where the file
// cannot be written, ezdxf does not run or is missing, or the audit finds an
// error or makes a fix (the last two non-fatal): wrap the call in
// ASSERT_NO_FATAL_FAILURE to end the test there.
inline void audit_dxf_form(const Drawing& drawing, const std::string& dxf, std::string* output = nullptr) {
  ASSERT_TRUE(save_dxf(drawing, dxf).ok()) << dxf;
  const ProcessResult p = ezdxf_audit(dxf);
  if (output != nullptr) *output = p.output;
  ASSERT_TRUE(p.started);
  ASSERT_FALSE(p.timed_out);
  ASSERT_NE(p.exit_code, 3) << "Debian package python3-ezdxf is missing (scripts/deps.sh installs it)";
  ASSERT_EQ(p.exit_code, 0) << p.output;
  EXPECT_EQ(p.output.find("ERROR"), std::string::npos) << p.output;
  EXPECT_EQ(p.output.find("FIX"), std::string::npos) << p.output;
}

}  // namespace dwgkit
