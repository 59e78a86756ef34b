// The current print job's record and the accessors through which the layers
// below read it.
#include "print/print_job.h"

#include "display/upcalls.h"
#include "geometry/upcalls.h"
#include "graphics/upcalls.h"
#include "runtime/upcalls.h"

PrintJob print_job;

int32_t print_job_printing() { return print_job.to_printer; }
int32_t is_printer_dc_open() { return print_job.dc_open; }
DeviceContext* get_printer_dc() { return print_job.printer_dc; }
int32_t is_pdf_printer() { return print_job.pdf_printer; }
int32_t print_page_x_offset() { return print_job.page_origin_x; }
int32_t print_page_height() { return print_job.page_origin_y; }
