// The compiled .res, embedded as read-only bytes for the Linux resource reader
// (platform/resources/). The build recompiles this file whenever the
// .res changes. WebAssembly's assembler wants a section of its own and a
// size on each data symbol.
#if defined(__wasm__)
asm(".section .rodata.kelvarin_res,\"\",@\n"
    ".globl kelvarin_res_begin\n"
    ".globl kelvarin_res_end\n"
    ".p2align 4\n"
    "kelvarin_res_begin:\n"
    ".incbin \"" KELVARIN_RES_FILE "\"\n"
    "kelvarin_res_end:\n"
    ".size kelvarin_res_begin, kelvarin_res_end - kelvarin_res_begin\n"
    ".size kelvarin_res_end, 0\n");
#else
asm(".section .rodata\n"
    ".global kelvarin_res_begin\n"
    ".global kelvarin_res_end\n"
    ".balign 16\n"
    "kelvarin_res_begin:\n"
    ".incbin \"" KELVARIN_RES_FILE "\"\n"
    "kelvarin_res_end:\n"
    ".previous\n");
#endif
