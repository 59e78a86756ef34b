// The QA links brought up to date after a read (UPDATE_QA_SYMS, QA
// generation 4): 2,000 QA symbols on the mark-up layer, each with its number
// text and leader owned by the symbol's old number, among 100,000 texts of
// the drawing's own layer. Each iteration first gives the symbols their old
// numbers and the numbers and leaders their old owners again (not timed),
// then runs the update: every symbol's old number into the map, every text
// and plane of the mark-up layer remapped.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "bench/bench_drawing.h"
#include "database/attributes.h"
#include "database/entity_ids.h"
#include "database/entity_records.h"
#include "database/layer_table.h"
#include "database/testing/entity_builders.h"
#include "dwgread/upcalls.h"
#include "import/upcalls.h"
#include "markup/qa_attributes.h"
#include "markup/qa_inquiries.h"
#include "markup/qa_tags.h"

namespace {

constexpr int32_t kQaSymbols = 2000, kOtherTexts = 100000;
constexpr int32_t kOldNumberBase = 700000;
constexpr int32_t kIdEntPosition = 5, kOwnerPosition = 6;

struct QaSet {
  int32_t symbol, number, leader;
};

class QaDrawing {
 public:
  QaDrawing() {
    start_bench_drawing();
    int32_t markup = 0;
    ADD_MARKUP_LAYER(markup);
    QA = QaBlock{};
    INIT_QA_NGAS();
    for (int32_t position : {kIdEntPosition, kOwnerPosition}) {
      int32_t p = position;
      ADD_QA_NGA_TO_NGAS_LIST(p);
    }
    set_qa_attrib_version(4);
    for (int32_t i = 0; i < kOtherTexts; ++i) {
      build::PlacedSymbol t;
      t.x = 10.0 * (i % 300);
      t.y = 10.0 * (i / 300);
      build::placed_symbol("Room " + std::to_string(i), t);
    }
    for (int32_t i = 0; i < kQaSymbols; ++i) {
      const double x = 15.0 * (i % 50), y = 15.0 * (i / 50);
      build::PlacedSymbol s;
      s.code = kCodeInsert;
      s.layer = markup;
      s.x = x;
      s.y = y;
      s.height = s.width = s.scale3 = 4.0;
      QaSet q;
      q.symbol = build::placed_symbol("QASYM8|", s);
      build::PlacedSymbol t;
      t.layer = markup;
      t.x = x;
      t.y = y;
      q.number = build::placed_symbol(std::to_string(i + 1), t);
      q.leader = build::plane_over({build::point(x + 6, y), build::point(x + 12, y), build::point(x + 12, y + 0.2)},
                                   65536, markup);
      sets_.push_back(q);
    }
  }
  // The links as the read leaves them: old numbers and old owners.
  void link_as_read() {
    for (int32_t i = 0; i < kQaSymbols; ++i) {
      const QaSet& q = sets_[size_t(i)];
      int32_t old = kOldNumberBase + i;
      put(kSymbol, q.symbol, kIdEntPosition, old);
      put(kSymbol, q.number, kOwnerPosition, old);
      put(kPlane, q.leader, kOwnerPosition, old);
    }
  }
  bool linked() const {
    for (const QaSet& q : sets_) {
      int32_t s = q.symbol;
      if (INQ_QA_NUM(s) != q.number) return false;
    }
    return true;
  }

 private:
  static void put(int32_t kind, int32_t n, int32_t position, int32_t value) {
    int32_t k = kind, e = n, key = qa_position_key(position), v = value;
    IPUTNGA(k, e, key, v);
  }
  std::vector<QaSet> sets_;
};

void BM_UpdateQaLinks(benchmark::State& state) {
  static QaDrawing drawing;
  for (auto _ : state) {
    state.PauseTiming();
    drawing.link_as_read();
    state.ResumeTiming();
    UPDATE_QA_SYMS();
  }
  if (!drawing.linked()) state.SkipWithError("a number text is not owned by its symbol");
  state.SetItemsProcessed(state.iterations() * kQaSymbols);
}
BENCHMARK(BM_UpdateQaLinks)->Unit(benchmark::kMillisecond);

}  // namespace
