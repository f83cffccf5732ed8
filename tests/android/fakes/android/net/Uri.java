package android.net;

import java.net.URI;
import java.util.Locale;

// The parts of a URL the way the platform's class gives them: the scheme as written, the
// path decoded, -1 for no port.
public abstract class Uri {
  public static Uri parse(String text) {
    final URI uri = URI.create(text);
    return new Uri() {
      public String getScheme() { return uri.getScheme(); }
      public String getHost() { return uri.getHost(); }
      public int getPort() { return uri.getPort(); }
      public String getPath() { return uri.getPath(); }
      public String toString() { return text; }
    };
  }

  public abstract String getScheme();
  public abstract String getHost();
  public abstract int getPort();
  public abstract String getPath();

  public Uri normalizeScheme() {
    String scheme = getScheme();
    if (scheme == null) return this;
    String rest = toString().substring(scheme.length());
    return parse(scheme.toLowerCase(Locale.ROOT) + rest);
  }
}
