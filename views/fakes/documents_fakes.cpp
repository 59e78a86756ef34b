#include "views/fakes/documents_fakes.h"

#include "views/upcalls.h"

ViewsDocumentsFake views_documents_fake;

int32_t IS_PLOT_FILE() { return views_documents_fake.plot_file; }
double plot_thick_factor() { return views_documents_fake.thick_factor; }
int32_t IS_SINGLE_BITMAP() { return views_documents_fake.single_bitmap; }
void GET_BASE_BITMAP(int32_t& symbol, int32_t& page) {
  symbol = views_documents_fake.base_bitmap;
  page = 1;
}
void enter_value_dialog(int32_t& prompt, double& value, double& lower, double& upper, int32_t& cancel) {
  views_documents_fake.value_prompt = prompt;
  views_documents_fake.value_lower = lower;
  views_documents_fake.value_upper = upper;
  cancel = views_documents_fake.value_cancel;
  if (cancel == 0) value = views_documents_fake.value_typed;
}
