package android.view;

public class View {
  public int systemUiVisibility;

  public void setSystemUiVisibility(int flags) {
    systemUiVisibility = flags;
  }

  public final boolean requestFocus() {
    return true;
  }
}
