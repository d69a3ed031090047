#pragma once

namespace gorvina {

// The functions of the crash and usage reporting library that the program calls. Handles and
// events are opaque to us; every string is UTF-8 and every integer result is 0 on success.
struct RumEntryPoints
{
    void *(*optionsNew)();
    void (*setAppId)(void *options, const char *appId);
    void (*setConfigAddress)(void *options, const char *address);
    void (*setAppName)(void *options, const char *name);
    void (*setAppVersion)(void *options, const char *version);
    void (*setCachePath)(void *options, const char *path);
    void (*setEnv)(void *options, int environment);
    void (*setAutoCrashTracking)(void *options, int enabled);
    void (*setAutoCurlTracking)(void *options, int enabled);
    void (*setAutoCefTracking)(void *options, int enabled);
    int (*init)(void *options);
    int (*close)();
    void (*optionsFree)(void *options);
    void *(*customEventNew)(const char *type, const char *name);
    void (*customEventReport)(void *event);
};

} // namespace gorvina
