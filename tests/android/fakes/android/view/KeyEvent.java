package android.view;

public class KeyEvent {
  public final int action;
  public final int code;

  public KeyEvent(int action, int code) {
    this.action = action;
    this.code = code;
  }
}
