// QA > Export Attributes composing its file: a drawing of 100,000 texts
// among which 2,000 QA symbols on the mark-up layer, each with its number
// text and two user tag values (one holding the separator, so it is quoted).
// Each iteration is the whole export text: the header and one line per QA
// symbol, the number texts found for all symbols in one walk of the texts.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "bench/bench_drawing.h"
#include "database/attributes.h"
#include "database/layer_table.h"
#include "database/testing/entity_builders.h"
#include "markup/qa_exports.h"
#include "markup/qa_settings.h"
#include "markup/qa_tags.h"

namespace {

constexpr int32_t kTexts = 100000, kQaSymbols = 2000;

void put_text_value(int32_t symbol, int32_t key, const std::string& value) {
  int32_t kind = 5, n = symbol, k = key, len = int32_t(value.size());
  FixedText<256> buffer(value);
  PUTNGA(kind, n, k, buffer.ref(), len);
}

void build_qa_drawing() {
  start_bench_drawing();
  int32_t markup = 0;
  ADD_MARKUP_LAYER(markup);
  QA = QaBlock{};
  QA.key[5] = attribute_name_key("ID_OWNER");
  const char* tags[2] = {"Description", "Size"};
  for (int32_t j = 0; j < 2; ++j) {
    QA.tag[6 + j].ref().assign(tags[j]);
    QA.key[6 + j] = attribute_name_key(tags[j]);
  }
  QA.user_tag_count = 2;
  qa_settings = QaSettings{};
  const int32_t plain_per_symbol = (kTexts - kQaSymbols) / kQaSymbols;
  for (int32_t i = 1; i <= kQaSymbols; ++i) {
    for (int32_t t = 0; t < plain_per_symbol; ++t) build::symbol(1 << 16, "PIPE SUPPORT " + std::to_string(t), 1);
    const int32_t symbol = build::symbol(kCodeInsert, "QASYM8|", markup);
    int32_t text = build::symbol(1 << 16, std::to_string(i), markup);
    int32_t kind = 5, key = QA.key[5], owner = symbol;
    IPUTNGA(kind, text, key, owner);
    put_text_value(symbol, QA.key[6], "Check weld " + std::to_string(i) + ", north side");
    put_text_value(symbol, QA.key[7], std::to_string(i % 40) + " mm");
  }
}

void BM_ExportQaAttributes(benchmark::State& state) {
  build_qa_drawing();
  size_t size = 0;
  for (auto _ : state) {
    begin_qa_export_text();
    EXPORT_QA_ATTRIBS_CORE();
    size = qa_export_text().size();
    benchmark::DoNotOptimize(size);
  }
  state.counters["bytes"] = double(size);
  state.SetItemsProcessed(state.iterations() * kQaSymbols);
}
BENCHMARK(BM_ExportQaAttributes)->Unit(benchmark::kMillisecond);

}  // namespace
