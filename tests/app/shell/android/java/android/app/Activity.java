package android.app;

// Stands in for the platform's activity class, so the field type is the one a device has.
public class Activity {}
