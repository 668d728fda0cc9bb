// Linked into test programs that open SDL video/audio, Mesa and fontconfig: those libraries keep
// allocations for the life of the process (often in dlopen'ed drivers that no suppression can
// name). The programs still run under AddressSanitizer and UBSan, only without the leak check.
extern "C" int __lsan_is_turned_off() { return 1; }
