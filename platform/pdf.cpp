// PDF documents through the PDF plug-in (platform/pdf_reader.h), loaded on
// the first open and kept loaded until the program ends.
#include "platform/pdf.h"

#include <dlfcn.h>

#include <cstdio>
#include <string>

#include "platform/pdf_reader.h"
#include "platform/user_folders.h"

namespace {

// The plug-in beside the program (the build tree), else where it is
// installed, from the program's folder (bin/../lib/vistrane), else in the
// program's folder of the build tree seen from a neighbour folder (the tests
// and benchmarks); by full path only, never through the library search path
// or from the current folder.
void* load_plugin() {
  const std::string program = executable_path();
  const std::string folder = program.substr(0, program.rfind('/') + 1);
  if (folder.empty()) return nullptr;
  for (const std::string& path : {folder + kPdfPluginFile, folder + VT_PDF_PLUGIN_FROM_PROGRAM + "/" + kPdfPluginFile,
                                  folder + "../app/" + kPdfPluginFile}) {
    if (void* plugin = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) return plugin;
  }
  return nullptr;
}

// The plug-in's entry, or null when it cannot be loaded (an installation
// fault: the reason is written once, and every PDF then fails to open).
PdfPluginOpen plugin_entry() {
  static const PdfPluginOpen entry = [] {
    void* plugin = load_plugin();
    void* found = plugin != nullptr ? dlsym(plugin, kPdfPluginEntry) : nullptr;
    if (found == nullptr) {
      const char* why = dlerror();
      std::fprintf(stderr, "vistrane: PDF documents cannot be read: %s\n", why != nullptr ? why : kPdfPluginFile);
    }
    return reinterpret_cast<PdfPluginOpen>(found);
  }();
  return entry;
}

}  // namespace

PdfFile::PdfFile() = default;
PdfFile::~PdfFile() = default;

bool PdfFile::open(const std::string& path) {
  close();
  const PdfPluginOpen entry = plugin_entry();
  if (entry == nullptr) return false;
  document_.reset(entry(path.c_str()));
  return document_ != nullptr;
}

void PdfFile::close() { document_.reset(); }

int32_t PdfFile::page_count() const { return document_ ? document_->page_count() : 0; }

QSizeF PdfFile::page_size(int32_t index) const {
  if (!document_ || index < 0 || index >= document_->page_count()) return {};
  return document_->page_size(index);
}

QImage PdfFile::render(int32_t index, const QSize& size_px, const QRect& part, int32_t quarter_turns) const {
  if (!document_ || index < 0 || index >= document_->page_count() || size_px.isEmpty() || part.isEmpty()) return {};
  return document_->render(index, size_px, part, quarter_turns);
}
