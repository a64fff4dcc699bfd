package org.globelens.engine;

// An activity that writes down every call it gets, one line each.
public class RecordingActivity extends android.app.Activity {
    public static StringBuilder calls = new StringBuilder();

    public void AndroidShare(String target, String path) {
        calls.append("AndroidShare[").append(target).append("][").append(path).append("]\n");
    }

    public void AndroidReturn() {
        calls.append("AndroidReturn\n");
    }

    public static String recorded() {
        return calls.toString();
    }
}
