#include "database/text_store.h"

XjTex1Block XJTEX1;
XjTmpcBlock XJTMPC;

void CLR_STX256() { XJTMPC.stx.ref().fill_blank(); }
