// Whether assistive technology is on, asked of the session bus through the D-Bus library loaded
// only for the question, and the bridge's module loaded only when it is.
#include "at_spi_start.h"

#include "window_system/resources.h"

#include <dbus/dbus.h>
#include <dlfcn.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr int ASK_TIMEOUT_MS = 500;  // a bus that does not answer in this time has no screen reader for us

// The few calls of the D-Bus library the question needs, found in it by name.
struct DBusCalls {
    void* library = nullptr;
    decltype(&dbus_error_init) errorInit;
    decltype(&dbus_error_free) errorFree;
    decltype(&dbus_connection_open_private) open;
    decltype(&dbus_bus_register) registerOnBus;
    decltype(&dbus_message_new_method_call) newCall;
    decltype(&dbus_message_set_auto_start) setAutoStart;
    decltype(&dbus_message_append_args) appendArgs;
    decltype(&dbus_connection_send_with_reply_and_block) call;
    decltype(&dbus_message_iter_init) iterInit;
    decltype(&dbus_message_iter_get_arg_type) argType;
    decltype(&dbus_message_iter_recurse) recurse;
    decltype(&dbus_message_iter_get_basic) getBasic;
    decltype(&dbus_message_unref) unref;
    decltype(&dbus_connection_close) close;
    decltype(&dbus_connection_unref) connectionUnref;
    decltype(&dbus_shutdown) shutdown;

    bool Load() {
        library = dlopen("libdbus-1.so.3", RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr) return false;
        return Find(errorInit, "dbus_error_init") && Find(errorFree, "dbus_error_free") &&
               Find(open, "dbus_connection_open_private") && Find(registerOnBus, "dbus_bus_register") &&
               Find(newCall, "dbus_message_new_method_call") &&
               Find(setAutoStart, "dbus_message_set_auto_start") &&
               Find(appendArgs, "dbus_message_append_args") &&
               Find(call, "dbus_connection_send_with_reply_and_block") &&
               Find(iterInit, "dbus_message_iter_init") && Find(argType, "dbus_message_iter_get_arg_type") &&
               Find(recurse, "dbus_message_iter_recurse") && Find(getBasic, "dbus_message_iter_get_basic") &&
               Find(unref, "dbus_message_unref") && Find(close, "dbus_connection_close") &&
               Find(connectionUnref, "dbus_connection_unref") && Find(shutdown, "dbus_shutdown");
    }
    template <class Function>
    bool Find(Function& function, const char* name) {
        function = reinterpret_cast<Function>(dlsym(library, name));
        return function != nullptr;
    }
};

// One boolean property of org.a11y.Status, read without starting the bus's launcher: a desktop
// where it does not run has no assistive technology listening.
bool ReadStatus(const DBusCalls& dbus, DBusConnection* connection, const char* property) {
    DBusMessage* ask =
        dbus.newCall("org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Get");
    if (ask == nullptr) return false;
    dbus.setAutoStart(ask, FALSE);
    const char* interface = "org.a11y.Status";
    dbus.appendArgs(ask, DBUS_TYPE_STRING, &interface, DBUS_TYPE_STRING, &property, DBUS_TYPE_INVALID);
    DBusError error;
    dbus.errorInit(&error);
    DBusMessage* answer = dbus.call(connection, ask, ASK_TIMEOUT_MS, &error);
    dbus.unref(ask);
    dbus.errorFree(&error);
    if (answer == nullptr) return false;
    dbus_bool_t on = FALSE;
    DBusMessageIter reply, variant;
    if (dbus.iterInit(answer, &reply) && dbus.argType(&reply) == DBUS_TYPE_VARIANT) {
        dbus.recurse(&reply, &variant);
        if (dbus.argType(&variant) == DBUS_TYPE_BOOLEAN) dbus.getBasic(&variant, &on);
    }
    dbus.unref(answer);
    return on != FALSE;
}

}  // namespace

bool AssistiveTechnologyIsOn() {
    const char* refused = std::getenv("NO_AT_BRIDGE");
    if (refused && std::strcmp(refused, "1") == 0) return false;
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address == nullptr || *address == '\0') return false;
    DBusCalls dbus;
    if (!dbus.Load()) {
        if (dbus.library) dlclose(dbus.library);
        return false;
    }
    DBusError error;
    dbus.errorInit(&error);
    bool on = false;
    if (DBusConnection* connection = dbus.open(address, &error)) {
        if (dbus.registerOnBus(connection, &error))
            on = ReadStatus(dbus, connection, "IsEnabled") ||
                 ReadStatus(dbus, connection, "ScreenReaderEnabled");
        dbus.close(connection);
        dbus.connectionUnref(connection);
    }
    dbus.errorFree(&error);
    // The bridge opens the library again if it is wanted; without it, nothing of it stays.
    dbus.shutdown();
    dlclose(dbus.library);
    return on;
}

bool StartAtSpiBridge(const AccessibilityHost& host) {
    if (!AssistiveTechnologyIsOn()) return false;
    char path[PATH_MAX];
    const std::string program(path, GetModuleFileName(nullptr, path, PATH_MAX));
    const std::string beside = program.substr(0, program.rfind('/')) + "/" VELMORIN_ATSPI_MODULE_FROM_PROGRAM;
    void* module = dlopen(beside.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) module = dlopen(VELMORIN_ATSPI_MODULE_INSTALLED, RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) return true;  // not installed: no use asking again
    using Start = bool (*)(const AccessibilityHost*);
    const auto start = reinterpret_cast<Start>(dlsym(module, "VelmorinStartAtSpiBridge"));
    // Once started, even if the bridge then failed, the module stays: it has given GLib types
    // and functions of its own, and GLib never lets them go.
    if (start == nullptr)
        dlclose(module);
    else
        start(&host);
    return true;
}
