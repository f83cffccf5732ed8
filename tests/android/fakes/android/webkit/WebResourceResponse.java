package android.webkit;

import java.io.InputStream;
import java.util.Map;

public class WebResourceResponse {
  public final String mimeType, encoding, reason;
  public final int status;
  public final Map<String, String> headers;
  public final InputStream data;

  public WebResourceResponse(String mimeType, String encoding, int status, String reason,
      Map<String, String> headers, InputStream data) {
    // The platform refuses these at once; a wrong call must fail here too.
    if (status < 100 || status > 599 || (status > 299 && status < 400)) throw new IllegalArgumentException("status");
    if (reason == null || reason.trim().isEmpty()) throw new IllegalArgumentException("reason");
    this.mimeType = mimeType;
    this.encoding = encoding;
    this.status = status;
    this.reason = reason;
    this.headers = headers;
    this.data = data;
  }
}
