#include "RumLibraryLoader.h"

#include "ReportingLogging.h"

#include <QFile>

#include <dlfcn.h>

namespace gorvina {

namespace {

// The cast takes its type from the field passed as `slot`. dlsym knows names only, so a field
// whose signature differs from the library's function goes unnoticed until the call.
template <typename Function> bool resolve(void *library, const char *symbol, Function &slot)
{
    void *address = dlsym(library, symbol);
    if (!address) {
        qCWarning(lcRumLoader, "The reporting library lacks %s", symbol);
        return false;
    }
    slot = reinterpret_cast<Function>(address);
    return true;
}

} // namespace

std::optional<RumEntryPoints> RumLibraryLoader::load(const QString &fileName)
{
    // RTLD_NOW resolves the library's own undefined functions here, so an unusable library fails
    // now and not in a later call.
    void *library = dlopen(QFile::encodeName(fileName).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        // Below the category's default warning level, so a missing library is normally silent.
        qCInfo(lcRumLoader, "The reporting library is not installed: %s", dlerror());
        return std::nullopt;
    }
    RumEntryPoints f{};
    const bool complete =
        resolve(library, "alibabacloud_rum_options_new", f.optionsNew) &&
        resolve(library, "alibabacloud_rum_options_set_app_id", f.setAppId) &&
        resolve(library, "alibabacloud_rum_options_set_config_address", f.setConfigAddress) &&
        resolve(library, "alibabacloud_rum_options_set_app_name", f.setAppName) &&
        resolve(library, "alibabacloud_rum_options_set_app_version", f.setAppVersion) &&
        resolve(library, "alibabacloud_rum_options_set_cache_path", f.setCachePath) &&
        resolve(library, "alibabacloud_rum_options_set_env", f.setEnv) &&
        resolve(library, "alibabacloud_rum_options_set_auto_crash_tracking", f.setAutoCrashTracking) &&
        resolve(library, "alibabacloud_rum_options_set_auto_curl_tracking", f.setAutoCurlTracking) &&
        resolve(library, "alibabacloud_rum_options_set_auto_cef_tracking", f.setAutoCefTracking) &&
        resolve(library, "alibabacloud_rum_init", f.init) &&
        resolve(library, "alibabacloud_rum_close", f.close) &&
        resolve(library, "alibabacloud_rum_options_free", f.optionsFree) &&
        resolve(library, "alibabacloud_rum_custom_event_new", f.customEventNew) &&
        resolve(library, "alibabacloud_rum_custom_event_report", f.customEventReport);
    if (!complete) {
        // The pointers already stored in `f` become invalid with this, so the partial table is
        // dropped.
        dlclose(library);
        return std::nullopt;
    }
    return f;
}

} // namespace gorvina
