#pragma once
// The platform's init hook: the first call into the game library when it is loaded.

/// Log the hook's name (tag "main"), seed the random source from the platform's entropy
/// unless a seed was given, and create the application once. `jniEnv` is the phone's JNI
/// environment (null on the desktop); the game does not use it.
void salonAppInit(void* jniEnv);

/// The name the hook writes to the platform log.
inline constexpr const char* kAppInitHookName = "salonAppInit";
