// The compiled .res, embedded as read-only bytes for the Linux resource reader
// (platform/resources/). The build recompiles this file whenever the
// .res changes.
asm(".section .rodata\n"
    ".global kelvarin_res_begin\n"
    ".global kelvarin_res_end\n"
    ".balign 16\n"
    "kelvarin_res_begin:\n"
    ".incbin \"" KELVARIN_RES_FILE "\"\n"
    "kelvarin_res_end:\n"
    ".previous\n");
