#include "views/fakes/print_fakes.h"

#include "views/upcalls.h"

ViewsPrintFake views_print_fake;

void STORE_PRINTER_VARS() { ++views_print_fake.stored; }
void RESTORE_PRINTER_VARS() { ++views_print_fake.restored; }
