/*
 * Defines the shared weight table by position: a value's place is its thickness index, and entries
 * not listed become zero.
 */
#include "text/line_weights.h"

XjLwidBlock XJLWID = {{0.00f, 0.05f, 0.09f, 0.13f, 0.15f, 0.18f, 0.20f, 0.25f, 0.30f, 0.35f, 0.40f,
                       0.50f, 0.53f, 0.60f, 0.70f, 0.80f, 0.90f, 1.00f, 1.06f, 1.20f, 1.40f, 1.58f,
                       2.00f, 2.11f}};
