package android.app;

import android.content.Context;
import android.content.Intent;
import android.content.res.AssetManager;
import android.os.Bundle;
import android.view.View;
import android.view.Window;
import java.util.ArrayList;
import java.util.List;

// An activity whose window, assets and started activities a test can read.
public class Activity extends Context {
  public static AssetManager nextAssets;
  public final Window window = new Window() {};
  public final List<Intent> started = new ArrayList<>();
  public RuntimeException startFails;
  public View content;
  public boolean finished;
  public boolean recreated;

  public Window getWindow() { return window; }
  public AssetManager getAssets() { return nextAssets; }
  public void setContentView(View view) { content = view; }
  public void finish() { finished = true; }
  public void recreate() { recreated = true; }

  public void startActivity(Intent intent) {
    if (startFails != null) throw startFails;
    started.add(intent);
  }

  protected void onCreate(Bundle state) {}
  protected void onPause() {}
  protected void onResume() {}
  protected void onDestroy() {}
  public void onWindowFocusChanged(boolean focus) {}
  public void onBackPressed() { finished = true; }
}
