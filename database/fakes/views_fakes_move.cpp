#include "database/fakes/views_fakes_move.h"

#include <cstring>

#include "database/upcalls.h"

ViewsMoveFake views_move_fake;

// With no transform set, both outputs stay untouched; otherwise pivot needs room for 3 doubles and
// matrix for 16.
int32_t move_transform_of(double* pivot, double* matrix) {
  if (!views_move_fake.set) return 0;
  std::memcpy(pivot, views_move_fake.pivot, sizeof views_move_fake.pivot);
  std::memcpy(matrix, views_move_fake.matrix, sizeof views_move_fake.matrix);
  return 1;
}
