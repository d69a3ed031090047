// Plays the reporting library for the loader's test: exports its functions with C linkage and
// remembers, in order, which were called. Built twice, once without the event report function.
#include <string>

namespace {

// The string is a function-local static, built on first use, so it is ready however early an
// exported function runs.
std::string &journal()
{
    static std::string calls;
    return calls;
}

// Ends each entry with a newline, so the journal splits into lines: creating options and then
// initializing gives "options_new" and "init".
void note(const std::string &call)
{
    journal() += call + "\n";
}

// Only the addresses of these two matter: they serve as non-null handles, so nothing is allocated
// and nothing has to be released.
char options;
char event;

} // namespace

extern "C" {

// The pointer leads into the journal's own string and may become invalid with the next recorded
// call, so copy the text first.
__attribute__((visibility("default"))) const char *fake_rum_journal()
{
    return journal().c_str();
}

__attribute__((visibility("default"))) void *alibabacloud_rum_options_new()
{
    note("options_new");
    return &options;
}

// Pastes the name into the function's name and also writes it to the journal, followed by the
// value. The value must not be null, because it is appended to a std::string.
#define FAKE_RUM_TEXT_SETTER(name)                                                                           \
    __attribute__((visibility("default"))) void alibabacloud_rum_options_##name(void *, const char *value)   \
    {                                                                                                        \
        note(std::string(#name " ") + value);                                                                \
    }
#define FAKE_RUM_NUMBER_SETTER(name)                                                                         \
    __attribute__((visibility("default"))) void alibabacloud_rum_options_##name(void *, int value)           \
    {                                                                                                        \
        note(std::string(#name " ") + std::to_string(value));                                                \
    }

FAKE_RUM_TEXT_SETTER(set_app_id)
FAKE_RUM_TEXT_SETTER(set_config_address)
FAKE_RUM_TEXT_SETTER(set_app_name)
FAKE_RUM_TEXT_SETTER(set_app_version)
FAKE_RUM_TEXT_SETTER(set_cache_path)
FAKE_RUM_NUMBER_SETTER(set_env)
FAKE_RUM_NUMBER_SETTER(set_auto_crash_tracking)
FAKE_RUM_NUMBER_SETTER(set_auto_curl_tracking)
FAKE_RUM_NUMBER_SETTER(set_auto_cef_tracking)

__attribute__((visibility("default"))) int alibabacloud_rum_init(void *)
{
    // Answers 0 whatever handle comes in, so this library cannot play a failed start.
    note("init");
    return 0;
}

__attribute__((visibility("default"))) int alibabacloud_rum_close()
{
    note("close");
    return 0;
}

__attribute__((visibility("default"))) void alibabacloud_rum_options_free(void *)
{
    note("options_free");
}

__attribute__((visibility("default"))) void *alibabacloud_rum_custom_event_new(const char *type,
                                                                               const char *name)
{
    note(std::string("custom_event_new ") + type + " " + name);
    return &event;
}

#ifndef FAKE_RUM_WITHOUT_REPORT
// Without this function a lookup of its symbol fails while the other symbols still resolve.
__attribute__((visibility("default"))) void alibabacloud_rum_custom_event_report(void *)
{
    note("custom_event_report");
}
#endif
}
