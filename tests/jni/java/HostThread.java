import com.pevo.Quillet.AndroidNDKHelper;

/** A host thread of its own: sends a run of banner reports to the game while the test reads. */
public class HostThread {
    private static Thread sender;

    /** Start a thread that reports banner heights 1..count, one message each. */
    public static void startBannerReports(int count) {
        sender = new Thread(() -> {
            for (int height = 1; height <= count; ++height) {
                AndroidNDKHelper.CPPNativeCallHandler(
                    "{\"calling_method_name\":\"returnFromBanner\",\"calling_method_params\":{\"bundleid\":\""
                    + height + "\"}}");
            }
        }, "host-sender");
        sender.start();
    }

    /** True once the sender has finished. */
    public static boolean isDone() {
        return sender == null || !sender.isAlive();
    }

    /** Wait for the sender to finish. */
    public static void join() throws InterruptedException {
        if (sender != null) sender.join();
    }

    /** Threads the JVM knows of (attached native threads included). */
    public static int liveThreads() {
        return Thread.getAllStackTraces().size();
    }
}
