#pragma once
// Fake drawing tolerance of the views for the database tests.
extern double views_fake_tolerance;  // what drawing_tolerance gives (1.0 after a clear)
