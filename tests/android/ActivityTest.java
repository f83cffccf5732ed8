package dev.bulwark.game;

import android.app.Activity;
import android.content.ActivityNotFoundException;
import android.content.Intent;
import android.content.res.AssetManager;
import android.net.Uri;
import android.view.KeyEvent;
import android.webkit.RenderProcessGoneDetail;
import android.webkit.ServiceWorkerController;
import android.webkit.WebResourceRequest;
import android.webkit.WebResourceResponse;
import android.webkit.WebView;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.Arrays;
import java.util.Map;

// Runs the activity's own code (assembled, then translated for this JVM) against stand-ins
// for the platform's classes: the origin it serves, the links it lets out, what it sets up.
// usage: ActivityTest ASSETS_DIR, where ASSETS_DIR/web/ holds the test page.
public final class ActivityTest {
  private static int passed, failed;

  private static void expect(boolean ok, String what) {
    if (ok) {
      ++passed;
    } else {
      ++failed;
      System.out.println("FAIL: " + what);
    }
  }

  private static WebResourceRequest request(String url) {
    return () -> Uri.parse(url);
  }

  // Each address of the game's origin and what comes back: status, type, charset, asset.
  private static void servesTheOrigin(Path assets) throws Exception {
    AssetServer server = new AssetServer(new AssetManager(assets));
    String origin = "https://appassets.androidplatform.net";
    Object[][] cases = {
        {"/", 200, "text/html", "utf-8", "web/index.html"},
        {"/index.html", 200, "text/html", "utf-8", "web/index.html"},
        {"/game.wasm", 200, "application/wasm", null, "web/game.wasm"},
        {"/GAME.WASM", 404, "text/plain", "utf-8", null},
        {"/sub/", 200, "text/html", "utf-8", "web/sub/index.html"},
        {"/sub/Shout.JS", 200, "text/javascript", "utf-8", "web/sub/Shout.JS"},
        {"/notes.txt", 200, "text/plain", "utf-8", "web/notes.txt"},
        {"/data.bin", 200, "application/octet-stream", null, "web/data.bin"},
        {"/missing.js", 404, "text/plain", "utf-8", null},
        {"/../secret.txt", 404, "text/plain", "utf-8", null},
        {"/sub/../../secret.txt", 404, "text/plain", "utf-8", null},
        {"/./index.html", 404, "text/plain", "utf-8", null},
        {"/sub/..", 404, "text/plain", "utf-8", null},
    };
    for (Object[] c : cases) {
      String url = origin + c[0];
      WebResourceResponse r = server.respond(Uri.parse(url));
      boolean ok = r != null && r.status == (int) c[1] && c[2].equals(r.mimeType)
          && java.util.Objects.equals(c[3], r.encoding) && r.headers != null;
      if (ok && c[4] != null) ok = Arrays.equals(r.data.readAllBytes(), Files.readAllBytes(assets.resolve((String) c[4])));
      if (ok && c[4] == null) ok = r.data.readAllBytes().length == 0;
      expect(ok, url + " -> " + (r == null ? "null" : r.status + " " + r.mimeType + " " + r.encoding));
    }
    // Another origin is not ours: the WebView goes on as usual.
    for (String url : new String[] {"http://appassets.androidplatform.net/", "https://example.com/index.html",
             "https://appassets.androidplatform.net:8443/index.html", "https://appassets.androidplatform.net.example.com/"}) {
      expect(server.respond(Uri.parse(url)) == null, url + " is not the game's origin");
    }
  }

  // Which navigations stay in the page, which go to the phone, which are dropped.
  private static void letsLinksOut(Path assets) {
    String[][] cases = {
        {"https://appassets.androidplatform.net/index.html", "stays"},
        {"https://example.com/privacy", "opens"},
        {"HTTP://Example.com/", "opens"},
        {"market://details?id=dev.bulwark.play", "opens"},
        {"javascript:alert(1)", "dropped"},
        {"intent://scan/#Intent;scheme=zxing;end", "dropped"},
        {"file:///sdcard/secret", "dropped"},
        {"content://contacts/people/1", "dropped"},
    };
    for (String[] c : cases) {
      Activity activity = new Activity();
      PageClient client = new PageClient(activity, new AssetServer(new AssetManager(assets)));
      boolean handled = client.shouldOverrideUrlLoading(null, request(c[0]));
      boolean ok;
      if (c[1].equals("stays")) {
        ok = !handled && activity.started.isEmpty();
      } else if (c[1].equals("opens")) {
        Intent i = activity.started.isEmpty() ? null : activity.started.get(0);
        ok = handled && i != null && i.action.equals("android.intent.action.VIEW")
            && i.categories.equals(Arrays.asList("android.intent.category.BROWSABLE"))
            && i.data.toString().equalsIgnoreCase(c[0]) && i.data.getScheme().equals(i.data.getScheme().toLowerCase());
      } else {
        ok = handled && activity.started.isEmpty();
      }
      expect(ok, c[0] + " should be " + c[1] + " (handled " + handled + ", started " + activity.started.size() + ")");
    }
    // A link no app takes (no store on the phone) is dropped, not a crash.
    Activity activity = new Activity();
    activity.startFails = new ActivityNotFoundException();
    PageClient client = new PageClient(activity, new AssetServer(new AssetManager(assets)));
    expect(client.shouldOverrideUrlLoading(null, request("market://details?id=x")), "a link no app takes is dropped");
  }

  // What the activity sets up, and what the back button, pause, resume and close do.
  private static void runsThePage(Path assets) throws Exception {
    Activity.nextAssets = new AssetManager(assets);
    GameActivity activity = new GameActivity();
    activity.onCreate(null);
    WebView page = (WebView) activity.content;
    expect(page != null && "https://appassets.androidplatform.net/".equals(page.url), "the page opens at the origin's root");
    expect(page.settings.set.toString().equals("{AllowContentAccess=false, AllowFileAccess=false, DomStorageEnabled=true, "
               + "JavaScriptCanOpenWindowsAutomatically=true, JavaScriptEnabled=true, MediaPlaybackRequiresUserGesture=false}"),
        "page settings " + page.settings.set);
    expect(page.client instanceof PageClient && page.chrome instanceof WindowClient, "the page's clients are ours");
    expect(ServiceWorkerController.instance.client instanceof WorkerClient, "the service worker's client is ours");
    WebResourceResponse fromWorker = ServiceWorkerController.instance.client.shouldInterceptRequest(
        request("https://appassets.androidplatform.net/game.wasm"));
    WebResourceResponse fromPage = page.client.shouldInterceptRequest(page, request("https://appassets.androidplatform.net/"));
    expect(fromWorker != null && fromWorker.mimeType.equals("application/wasm") && fromPage != null
               && fromPage.mimeType.equals("text/html"),
        "the page and the service worker are both served from the assets");
    expect((activity.window.flags & 0x80) != 0, "the screen is kept on");
    expect(page.background == 0xff000000, "black behind the page");

    activity.onResume();
    expect(activity.window.decor.systemUiVisibility == 0x1706, "immersive full screen on resume");
    activity.window.decor.systemUiVisibility = 0;
    activity.onWindowFocusChanged(false);
    expect(activity.window.decor.systemUiVisibility == 0, "bars left alone while a dialog has the focus");
    activity.onWindowFocusChanged(true);
    expect(activity.window.decor.systemUiVisibility == 0x1706, "bars hidden again with the focus back");

    activity.onBackPressed();
    boolean escape = page.keys.size() == 2;
    for (int i = 0; escape && i < 2; ++i) {
      KeyEvent key = page.keys.get(i);
      escape = key.action == i && key.code == 111 && key.scanCode == 1 && key.repeat == 0 && key.meta == 0
          && key.downTime == page.keys.get(0).downTime && key.eventTime >= key.downTime;
    }
    expect(!activity.finished && escape, "back is Escape (with its scan code) pressed and released, and the activity stays");

    activity.onPause();
    expect(page.paused, "pausing the activity hides the page");
    activity.onResume();
    expect(!page.paused, "resuming shows it again");

    RenderProcessGoneDetail ended = new RenderProcessGoneDetail() {
      public boolean didCrash() { return false; }
    };
    expect(page.client.onRenderProcessGone(page, ended) && activity.recreated && !activity.finished,
        "a page whose renderer the system ended for memory is made again, not the app's end");
    activity.recreated = false;
    RenderProcessGoneDetail crashed = new RenderProcessGoneDetail() {
      public boolean didCrash() { return true; }
    };
    expect(page.client.onRenderProcessGone(page, crashed) && !activity.recreated && activity.finished,
        "a page whose renderer crashed ends the activity");
    activity.finished = false;
    page.chrome.onCloseWindow(page);
    expect(activity.finished, "window.close() ends the activity");
    activity.onDestroy();
    expect(page.destroyed, "the page is destroyed with the activity");
  }

  public static void main(String[] args) throws Exception {
    Path assets = Path.of(args[0]);
    servesTheOrigin(assets);
    letsLinksOut(assets);
    runsThePage(assets);
    System.out.println(passed + " passed, " + failed + " failed");
    System.exit(failed == 0 ? 0 : 1);
  }
}
