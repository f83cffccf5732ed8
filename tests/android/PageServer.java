package dev.bulwark.game;

import android.content.res.AssetManager;
import android.net.Uri;
import android.webkit.WebResourceResponse;
import com.sun.net.httpserver.HttpServer;
import java.io.InputStream;
import java.io.OutputStream;
import java.net.InetAddress;
import java.net.InetSocketAddress;
import java.nio.file.Path;

// Serves a package's assets on 127.0.0.1 through the activity's own AssetServer, each request
// asked as the WebView asks it (the game's origin and the path), each answer sent as the
// WebView sends it to the page (status, "type; charset=..." and the bytes), so a browser can
// open the page as the app shows it. Prints the address, then serves until it is killed.
// usage: PageServer ASSETS_DIR
public final class PageServer {
  public static void main(String[] args) throws Exception {
    AssetServer assets = new AssetServer(new AssetManager(Path.of(args[0])));
    HttpServer server = HttpServer.create(new InetSocketAddress(InetAddress.getLoopbackAddress(), 0), 0);
    server.createContext("/", exchange -> {
      Uri url = Uri.parse("https://appassets.androidplatform.net" + exchange.getRequestURI().getRawPath());
      WebResourceResponse r = assets.respond(url);
      if (r == null) {
        exchange.sendResponseHeaders(502, -1);
        exchange.close();
        return;
      }
      exchange.getResponseHeaders().set("Content-Type", r.mimeType + (r.encoding == null ? "" : "; charset=" + r.encoding));
      byte[] body;
      try (InputStream in = r.data) {
        body = in.readAllBytes();
      }
      exchange.sendResponseHeaders(r.status, body.length == 0 ? -1 : body.length);
      try (OutputStream out = exchange.getResponseBody()) {
        out.write(body);
      }
    });
    server.start();
    System.out.println("http://127.0.0.1:" + server.getAddress().getPort() + "/");
  }
}
