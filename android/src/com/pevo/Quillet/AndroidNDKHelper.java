package com.pevo.Quillet;

import java.util.ArrayList;
import java.util.List;

/**
 * The host end of the game's message bridge.
 *
 * Every message is one JSON object: {"calling_method_name":NAME,"calling_method_params":{...}}.
 * The game calls {@link #RecieveCppMessage} (the name is the game's contract, spelled as it is);
 * the host calls {@link #CPPNativeCallHandler} to reach the game, from any thread.
 *
 * This class records the messages it receives, oldest first, so a host (or a test) can read
 * them with {@link #takeReceived}. An app's class would act on them instead (show a banner,
 * save the photo) and answer "loadAdMobBanner" with "returnFromBanner".
 */
public class AndroidNDKHelper {
    private static final List<String> received = new ArrayList<>();

    /** Load the game library (its JNI_OnLoad connects the game to this class). */
    public static void loadLibrary(String path) {
        System.load(path);
    }

    /** Hand one message to the game; implemented by the game library. */
    public static native void CPPNativeCallHandler(String json);

    /** The game sends a message; called on the game's thread. */
    public static void RecieveCppMessage(String json) {
        synchronized (received) {
            received.add(json);
            received.notifyAll();
        }
    }

    /** Every message received since the last call, oldest first. */
    public static String[] takeReceived() {
        synchronized (received) {
            String[] all = received.toArray(new String[0]);
            received.clear();
            return all;
        }
    }
}
