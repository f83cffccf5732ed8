package android.webkit;

import java.util.TreeMap;

// Every setting the activity turns, by name.
public abstract class WebSettings {
  public final TreeMap<String, Boolean> set = new TreeMap<>();

  public void setJavaScriptEnabled(boolean on) { set.put("JavaScriptEnabled", on); }
  public void setDomStorageEnabled(boolean on) { set.put("DomStorageEnabled", on); }
  public void setJavaScriptCanOpenWindowsAutomatically(boolean on) { set.put("JavaScriptCanOpenWindowsAutomatically", on); }
  public void setMediaPlaybackRequiresUserGesture(boolean on) { set.put("MediaPlaybackRequiresUserGesture", on); }
  public void setAllowFileAccess(boolean on) { set.put("AllowFileAccess", on); }
  public void setAllowContentAccess(boolean on) { set.put("AllowContentAccess", on); }
}
