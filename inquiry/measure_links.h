#pragma once
// The measurement state of the drawing (MEASURE.COM) and the links that make
// entities one measurement: the integer attributes M_LENG, M_LABEL, M_AREA
// and M_BOUNDARY, whose values are entity numbers. A path's curve and label
// point at each other through M_LENG and M_LABEL; an area's plane, boundary
// curve and label through M_AREA, M_BOUNDARY and M_LABEL; every label and
// boundary curve also keeps its own number, by which its partners find it
// again after a read has renumbered the entities.
#include <cstdint>

struct MeasureComBlock {
  // Attribute keys (1..1024; 0 not looked up or created yet).
  int32_t key_label = 0, key_area = 0, key_leng = 0, key_boundary = 0;
  double dimlfac = 1.0;                    // the drawing's dimension linear factor
  double header_scales[2] = {1.0, 1.0};    // the viewer header's other scale factors
  int32_t has_measurements = 0;
  // The links of a label kept across an edit of its text: kind 1 path,
  // other values area; its curve or plane; its boundary curve.
  int32_t remembered_kind = 0, remembered_owner = 0, remembered_boundary = 0;
  // The parts of the path or dimension made last.
  int32_t arrow1 = 0, arrow2 = 0, dimension_line = 0, extension_line1 = 0, extension_line2 = 0;
  // The linear-units precision and its text.
  int32_t units_precision = 4;
  char units_precision_text[20] = {'4', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
                                   ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
};
extern MeasureComBlock MEASURE_COM;

// Creates those of the four keys not known yet (M_LENG, M_LABEL, M_AREA,
// M_BOUNDARY); the drawing then has measurements.
void INIT_MEASURE_TAGS();
// Looks the unknown keys up without creating them; the drawing has
// measurements when one of these lookups found its key.
void INDEX_MEASURE_NGAS();
void FLG_HAS_MEAS();
// The label of an area's plane, 0 for none or an inactive plane.
int32_t INQ_PLA_HAS_M_LABEL(int32_t& isurf);
// Keep the links of label isym before its text is re-created, and give
// them to the new label inew afterwards.
void STO_MEASURE_VARS(int32_t& isym);
void RESTORE_MEASURE_VARS(int32_t& inew);
// After a read: every area's plane, boundary curve and label, and every
// path's curve and label, are linked again under their new numbers; a plane
// or path curve whose label is gone loses its link. What deletes left of a
// measurement (a boundary curve without its plane, a label without its
// partners) keeps the links it still has, under the new numbers too.
void UPDATE_MEASURE_LINKS();
// The same repair for what a read merged into a drawing: only the entities
// numbered above before[kind - 1] (the highest numbers of each kind before
// the read, as XJCONT counts them), with their partners found among them.
// The drawing's own measurements keep their links, which are current.
void update_measure_links_above(const int32_t before[6]);
// The block reference whose own M_LABEL is iold, and the curve whose own
// M_BOUNDARY is iold (0 when none is active on a layer that is on).
void M_LABEL_SEARCH_REFS(int32_t& iold, int32_t& inew);
void M_AREA_SEARCH_CURS(int32_t& iold, int32_t& inew);
void FGET_DIMLFAC(double& value);
