// LeakSanitizer's suppressions for the view tests, built into their binary so that every way of
// running them (CTest, by hand, under a debugger) has them. Without a sanitizer nothing reads it.
//
// fontconfig keeps the configuration it parses for Qt's font database (FcInitLoadConfigAndFonts)
// in one allocation of 288 bytes that it never frees; the library is built without frame
// pointers, so the report names nothing but the library itself.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
