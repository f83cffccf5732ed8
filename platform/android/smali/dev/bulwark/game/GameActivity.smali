# The game's only activity: the browser build in a full-screen WebView, served from the
# package's assets through its own https origin (AssetServer). The page needs nothing of
# Android: the back button reaches it as the Escape key, pause and resume as the page being
# hidden and shown, haptics go through navigator.vibrate, links through a navigation that
# PageClient hands to the phone, and window.close() ends the activity (WindowClient).
.class public Ldev/bulwark/game/GameActivity;
.super Landroid/app/Activity;

.field private page:Landroid/webkit/WebView;

.method public constructor <init>()V
    .locals 0
    invoke-direct {p0}, Landroid/app/Activity;-><init>()V
    return-void
.end method

# Builds the WebView, lets the page use what it needs and opens it.
.method protected onCreate(Landroid/os/Bundle;)V
    .locals 4
    invoke-super {p0, p1}, Landroid/app/Activity;->onCreate(Landroid/os/Bundle;)V

    # The screen stays on while the game is in front (WindowManager.LayoutParams.FLAG_KEEP_SCREEN_ON).
    invoke-virtual {p0}, Landroid/app/Activity;->getWindow()Landroid/view/Window;
    move-result-object v0
    const/16 v1, 0x80
    invoke-virtual {v0, v1}, Landroid/view/Window;->addFlags(I)V

    new-instance v0, Landroid/webkit/WebView;
    invoke-direct {v0, p0}, Landroid/webkit/WebView;-><init>(Landroid/content/Context;)V
    iput-object v0, p0, Ldev/bulwark/game/GameActivity;->page:Landroid/webkit/WebView;

    invoke-virtual {v0}, Landroid/webkit/WebView;->getSettings()Landroid/webkit/WebSettings;
    move-result-object v1
    const/4 v2, 0x1
    const/4 v3, 0x0
    # Scripts and DOM storage; IndexedDB and the origin's file system come with scripts.
    invoke-virtual {v1, v2}, Landroid/webkit/WebSettings;->setJavaScriptEnabled(Z)V
    invoke-virtual {v1, v2}, Landroid/webkit/WebSettings;->setDomStorageEnabled(Z)V
    # A link the game opens with window.open() becomes a navigation PageClient takes.
    invoke-virtual {v1, v2}, Landroid/webkit/WebSettings;->setJavaScriptCanOpenWindowsAutomatically(Z)V
    # As in a desktop browser, a muted clip (the promotion panel) may start without a tap.
    invoke-virtual {v1, v3}, Landroid/webkit/WebSettings;->setMediaPlaybackRequiresUserGesture(Z)V
    # The page comes from its own origin, never from files or other apps' content.
    invoke-virtual {v1, v3}, Landroid/webkit/WebSettings;->setAllowFileAccess(Z)V
    invoke-virtual {v1, v3}, Landroid/webkit/WebSettings;->setAllowContentAccess(Z)V

    new-instance v1, Ldev/bulwark/game/AssetServer;
    invoke-virtual {p0}, Landroid/app/Activity;->getAssets()Landroid/content/res/AssetManager;
    move-result-object v2
    invoke-direct {v1, v2}, Ldev/bulwark/game/AssetServer;-><init>(Landroid/content/res/AssetManager;)V

    new-instance v2, Ldev/bulwark/game/PageClient;
    invoke-direct {v2, p0, v1}, Ldev/bulwark/game/PageClient;-><init>(Landroid/app/Activity;Ldev/bulwark/game/AssetServer;)V
    invoke-virtual {v0, v2}, Landroid/webkit/WebView;->setWebViewClient(Landroid/webkit/WebViewClient;)V

    # The service worker's own fetches do not pass through the page's client.
    invoke-static {}, Landroid/webkit/ServiceWorkerController;->getInstance()Landroid/webkit/ServiceWorkerController;
    move-result-object v2
    new-instance v3, Ldev/bulwark/game/WorkerClient;
    invoke-direct {v3, v1}, Ldev/bulwark/game/WorkerClient;-><init>(Ldev/bulwark/game/AssetServer;)V
    invoke-virtual {v2, v3}, Landroid/webkit/ServiceWorkerController;->setServiceWorkerClient(Landroid/webkit/ServiceWorkerClient;)V

    new-instance v1, Ldev/bulwark/game/WindowClient;
    invoke-direct {v1, p0}, Ldev/bulwark/game/WindowClient;-><init>(Landroid/app/Activity;)V
    invoke-virtual {v0, v1}, Landroid/webkit/WebView;->setWebChromeClient(Landroid/webkit/WebChromeClient;)V

    # Black (0xff000000) behind the page until its first frame.
    const/high16 v1, -0x1000000
    invoke-virtual {v0, v1}, Landroid/webkit/WebView;->setBackgroundColor(I)V
    invoke-virtual {p0, v0}, Landroid/app/Activity;->setContentView(Landroid/view/View;)V
    invoke-virtual {v0}, Landroid/webkit/WebView;->requestFocus()Z

    sget-object v1, Ldev/bulwark/game/AssetServer;->ORIGIN:Ljava/lang/String;
    invoke-virtual {v0, v1}, Landroid/webkit/WebView;->loadUrl(Ljava/lang/String;)V
    return-void
.end method

# Going to the background: the page is hidden (its visibilitychange pauses the game).
.method protected onPause()V
    .locals 1
    iget-object v0, p0, Ldev/bulwark/game/GameActivity;->page:Landroid/webkit/WebView;
    invoke-virtual {v0}, Landroid/webkit/WebView;->onPause()V
    invoke-super {p0}, Landroid/app/Activity;->onPause()V
    return-void
.end method

# Coming back: the page is shown again, and the bars hidden again.
.method protected onResume()V
    .locals 1
    invoke-super {p0}, Landroid/app/Activity;->onResume()V
    iget-object v0, p0, Ldev/bulwark/game/GameActivity;->page:Landroid/webkit/WebView;
    invoke-virtual {v0}, Landroid/webkit/WebView;->onResume()V
    invoke-direct {p0}, Ldev/bulwark/game/GameActivity;->hideSystemBars()V
    return-void
.end method

.method protected onDestroy()V
    .locals 1
    iget-object v0, p0, Ldev/bulwark/game/GameActivity;->page:Landroid/webkit/WebView;
    invoke-virtual {v0}, Landroid/webkit/WebView;->destroy()V
    invoke-super {p0}, Landroid/app/Activity;->onDestroy()V
    return-void
.end method

# A dialog or the keyboard brings the bars back; hide them when the game has the focus again.
.method public onWindowFocusChanged(Z)V
    .locals 0
    invoke-super {p0, p1}, Landroid/app/Activity;->onWindowFocusChanged(Z)V
    if-eqz p1, :done
    invoke-direct {p0}, Ldev/bulwark/game/GameActivity;->hideSystemBars()V
    :done
    return-void
.end method

# The back button is the game's back: the Escape key pressed and released, so the page sees
# what a keyboard's Escape gives it. The game leaves only through its own leave dialog.
.method public onBackPressed()V
    .locals 3
    invoke-static {}, Landroid/os/SystemClock;->uptimeMillis()J
    move-result-wide v0
    # KeyEvent.ACTION_DOWN, then ACTION_UP.
    const/4 v2, 0x0
    invoke-direct {p0, v2, v0, v1}, Ldev/bulwark/game/GameActivity;->sendEscape(IJ)V
    const/4 v2, 0x1
    invoke-direct {p0, v2, v0, v1}, Ldev/bulwark/game/GameActivity;->sendEscape(IJ)V
    return-void
.end method

# One Escape event to the page (KeyEvent.KEYCODE_ESCAPE 111), with its scan code (1, the
# Linux input code of Escape) so the page's event has its key, code and keyCode set
# ("Escape", "Escape", 27), as from a hardware keyboard.
.method private sendEscape(IJ)V
    .locals 11
    # v0 the event, v1..v10 its constructor's arguments.
    new-instance v0, Landroid/view/KeyEvent;
    move-wide v1, p2
    invoke-static {}, Landroid/os/SystemClock;->uptimeMillis()J
    move-result-wide v3
    move v5, p1
    const/16 v6, 0x6f
    # No repeat, no modifier, from KeyCharacterMap.VIRTUAL_KEYBOARD (-1), scan code 1.
    const/4 v7, 0x0
    const/4 v8, 0x0
    const/4 v9, -0x1
    const/4 v10, 0x1
    invoke-direct/range {v0 .. v10}, Landroid/view/KeyEvent;-><init>(JJIIIIII)V
    iget-object v1, p0, Ldev/bulwark/game/GameActivity;->page:Landroid/webkit/WebView;
    invoke-virtual {v1, v0}, Landroid/webkit/WebView;->dispatchKeyEvent(Landroid/view/KeyEvent;)Z
    return-void
.end method

# Immersive full screen: status and navigation bars hidden, a swipe from the edge shows them
# for a moment (View.SYSTEM_UI_FLAG_ LAYOUT_STABLE 0x100 | LAYOUT_HIDE_NAVIGATION 0x200 |
# LAYOUT_FULLSCREEN 0x400 | HIDE_NAVIGATION 0x2 | FULLSCREEN 0x4 | IMMERSIVE_STICKY 0x1000).
.method private hideSystemBars()V
    .locals 2
    invoke-virtual {p0}, Landroid/app/Activity;->getWindow()Landroid/view/Window;
    move-result-object v0
    invoke-virtual {v0}, Landroid/view/Window;->getDecorView()Landroid/view/View;
    move-result-object v0
    const/16 v1, 0x1706
    invoke-virtual {v0, v1}, Landroid/view/View;->setSystemUiVisibility(I)V
    return-void
.end method
