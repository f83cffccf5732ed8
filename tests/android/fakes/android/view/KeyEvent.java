package android.view;

public class KeyEvent {
  public final long downTime, eventTime;
  public final int action, code, repeat, meta, device, scanCode;

  public KeyEvent(long downTime, long eventTime, int action, int code, int repeat, int meta, int device, int scanCode) {
    this.downTime = downTime;
    this.eventTime = eventTime;
    this.action = action;
    this.code = code;
    this.repeat = repeat;
    this.meta = meta;
    this.device = device;
    this.scanCode = scanCode;
  }
}
