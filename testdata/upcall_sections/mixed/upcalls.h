#pragma once
// Sections out of layer order and an owner met twice, for the upcall
// section check.

// ---- Views and shading (views/) ----
void a_view_routine();

// ---- Native drawing files (files/) ----
void a_file_routine();

// ---- Views and shading (views/) ----
void another_view_routine();
