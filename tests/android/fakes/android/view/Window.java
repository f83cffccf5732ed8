package android.view;

public abstract class Window {
  public int flags;
  public final View decor = new View();

  public void addFlags(int more) {
    flags |= more;
  }

  public View getDecorView() {
    return decor;
  }
}
