// What the database clear asks of the import.
#include "database/upcalls.h"
#include "import/upcalls.h"

// The mark-up group and text-block numbers that the references of a drawing
// noted start afresh with every drawing.
void clear_insert_name_tables() { clear_markup_block_numbers(); }
