/*
 * Line weights and widths become thickness indexes by first-fit scans of tables, so a value
 * between two entries takes the later one. ISET_LINETH and MATCH_LWIDTH_PEN search the constants
 * here, IGET_LINETH the shared XJLWID table. The line type staged in XJCML overrides the weight
 * for one ISET_LINETH call, which MAPTHK_IN hides during its own.
 */
#include "import/line_weights.h"

#include "text/line_state.h"
#include "text/line_weights.h"

namespace {

// The standard line weights in hundredths of a millimetre; thickness index i
// is entry i.
constexpr int16_t kWeights[24] = {0,  5,  9,  13, 15, 18, 20,  25,  30,  35,  40,  50,
                                  53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211};

// The same widths in millimetres, held as single-precision values.
constexpr float kWidths[24] = {0.00f, 0.05f, 0.09f, 0.13f, 0.15f, 0.18f, 0.20f, 0.25f,
                               0.30f, 0.35f, 0.40f, 0.50f, 0.53f, 0.60f, 0.70f, 0.80f,
                               0.90f, 1.00f, 1.06f, 1.20f, 1.40f, 1.58f, 2.00f, 2.11f};

constexpr int32_t kDefaultWeight = 25;

}  // namespace

int32_t ISET_LINETH(int32_t& weight) {
  // Tested before the weight, which is then neither used nor normalised; clearing the staged type
  // ends the override after one call.
  if (XJCML.ltype_requested == kConstructionFrameLtype) {
    XJCML.ltype_requested = 0;
    return kConstructionFrameThick;
  }
  if (weight == -1) return 30;
  if (weight == -2) return 31;
  if (weight < -2) weight = kDefaultWeight;
  for (int32_t i = 0; i < 24; ++i)
    if (kWeights[i] >= weight) return i;
  return 0;
}

int32_t MAPTHK_IN(int32_t& weight) {
  const int32_t saved = XJCML.ltype_requested;
  XJCML.ltype_requested = 0;
  const int32_t thick = ISET_LINETH(weight);
  XJCML.ltype_requested = saved;
  return thick;
}

int32_t IGET_LINETH(double& width, int32_t& fallback) {
  if (width < 0.0001) return fallback;
  if (fallback < 0) return fallback;
  for (int32_t i = 3; i < 24; ++i)
    if (XJLWID.line_weights[i] >= width) return i;
  return 23;
}

int32_t line_weight_of_width(double width, int32_t fallback) {
  // These tests repeat IGET_LINETH's own because the fallback is a weight here: returned as an
  // index, -1 would read outside kWeights.
  if (width < 0.0001 || fallback < 0) return fallback;
  return kWeights[IGET_LINETH(width, fallback)];
}

int32_t MATCH_LWIDTH_PEN(double& width, int32_t& mode) {
  const int32_t n = mode != 0 ? 16 : 24;
  for (int32_t i = 0; i < n; ++i)
    if (static_cast<double>(kWidths[i]) + 0.001 >= width) return i;
  return n - 1;
}
