package org.globelens.engine;

// Stands in for the player class that holds the activity the app runs in.
public class Player {
    public static android.app.Activity currentActivity = new RecordingActivity();
}
