package android.webkit;

import android.content.Context;
import android.view.KeyEvent;
import android.view.View;
import java.util.ArrayList;
import java.util.List;

// Records what the activity asks of its page.
public class WebView extends View {
  public final WebSettings settings = new WebSettings() {};
  public final List<KeyEvent> keys = new ArrayList<>();
  public WebViewClient client;
  public WebChromeClient chrome;
  public String url;
  public int background;
  public boolean paused;
  public boolean destroyed;

  public WebView(Context context) {}

  public WebSettings getSettings() { return settings; }
  public void setWebViewClient(WebViewClient c) { client = c; }
  public void setWebChromeClient(WebChromeClient c) { chrome = c; }
  public void setBackgroundColor(int colour) { background = colour; }
  public void loadUrl(String address) { url = address; }
  public void onPause() { paused = true; }
  public void onResume() { paused = false; }
  public void destroy() { destroyed = true; }

  public boolean dispatchKeyEvent(KeyEvent event) {
    keys.add(event);
    return true;
  }
}
