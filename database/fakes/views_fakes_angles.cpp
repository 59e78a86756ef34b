#include "database/fakes/views_fakes_angles.h"

#include "database/upcalls.h"

ViewsAnglesFake views_angles_fake;

// The flag is recorded before the preset check, so calls that leave the angles alone are counted
// too.
void ADJANG(double& a1, double& a2, double& a3, int32_t& flag) {
  views_angles_fake.flags.push_back(flag);
  if (views_angles_fake.preset == 0) return;
  a1 = views_angles_fake.angles[0];
  a2 = views_angles_fake.angles[1];
  a3 = views_angles_fake.angles[2];
}
