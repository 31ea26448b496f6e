#pragma once
// engine/platform: everything that touches the machine, each with a stand-in so that the game runs
// the same headless, in a window and under tests.
//
//   files.h                 Files: whole-file read/write, folders, atomic replace, safe recursive delete
//   data_folders.h          DataFolders: internal and persistent data folders below one settable root
//   preferences.h           Preferences: the key-value store (one JSON file, written atomically)
//   clock.h                 Clock, TimeZone: injectable wall clock and zone, monotonic seconds
//   device.h                Device: screen, dpi, system language, platform identity (Android)
//   http_client.h           HttpClient, HttpRequest, HttpResponse: GET over libcurl, polled or blocking
//   url_opener.h            UrlOpener: http, https and mailto through xdg-open, never a shell
//   native_device.h         NativeDevice: the phone's native SDK simulated, answering by native messages
//   native_device_profile.h NativeDeviceProfile: the device's delays and answers (JSON)
//   native_value.h          NativeArg, NativeValue, NativeType: typed arguments and results of native calls
//   camera_feed.h           CameraFeed, CameraDevice: device cameras stood in for by picture files
//
// Per frame the world calls HttpClient::shared().poll() and NativeDevice::shared().update(dt).
#include "engine/platform/camera_feed.h"
#include "engine/platform/clock.h"
#include "engine/platform/data_folders.h"
#include "engine/platform/device.h"
#include "engine/platform/files.h"
#include "engine/platform/http_client.h"
#include "engine/platform/native_device.h"
#include "engine/platform/native_device_profile.h"
#include "engine/platform/native_value.h"
#include "engine/platform/preferences.h"
#include "engine/platform/url_opener.h"
