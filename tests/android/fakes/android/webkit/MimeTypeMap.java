package android.webkit;

// The system's table: here it knows one type, so a test sees when it is asked.
public class MimeTypeMap {
  private static final MimeTypeMap single = new MimeTypeMap();

  public static MimeTypeMap getSingleton() { return single; }

  public String getMimeTypeFromExtension(String extension) {
    return "txt".equals(extension) ? "text/plain" : null;
  }
}
