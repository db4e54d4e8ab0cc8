#pragma once
// Sending a message to the host application.
//
//     eng::Dictionary* params = eng::Dictionary::create();
//     params->setObject(eng::String::create(message::kLoadADMob), message::kBundleId);
//     SendMessageWithParams(message::kLoadAdMobInterstitial, params);
//     SendMessageWithParams(message::kShowAd, nullptr);
//
// The host receives {"calling_method_name":NAME,"calling_method_params":{...}} (no params key
// for null parameters), compact and with every non-ASCII character escaped as \uXXXX. Values
// other than strings, arrays and dictionaries are left out. The message goes through the
// installed HostChannel (JNI on a phone, in-process on the desktop and in tests); with none
// installed, or when the host cannot be reached, it is dropped.
#include <string>

namespace eng {
class Dictionary;
}

/// Send message `name` with `params` (or null) to the host; an empty name sends nothing. Main thread.
void SendMessageWithParams(const std::string& name, const eng::Dictionary* params);

/// The JSON text SendMessageWithParams hands to the host, or "" when there is nothing to send.
std::string FormatHostMessage(const std::string& name, const eng::Dictionary* params);
