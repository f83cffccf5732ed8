# The page's WebView client: serves the game's own origin from the assets, and keeps the
# WebView on the game. Any navigation elsewhere (a link the game opens with window.open or
# by setting the location) goes to the phone's browser or store instead, through the same
# scheme check as the game's: only https:, http: and market: links are opened.
.class public Ldev/bulwark/game/PageClient;
.super Landroid/webkit/WebViewClient;

.field private final activity:Landroid/app/Activity;
.field private final assets:Ldev/bulwark/game/AssetServer;

.method public constructor <init>(Landroid/app/Activity;Ldev/bulwark/game/AssetServer;)V
    .locals 0
    invoke-direct {p0}, Landroid/webkit/WebViewClient;-><init>()V
    iput-object p1, p0, Ldev/bulwark/game/PageClient;->activity:Landroid/app/Activity;
    iput-object p2, p0, Ldev/bulwark/game/PageClient;->assets:Ldev/bulwark/game/AssetServer;
    return-void
.end method

# Every request of the page: ours from the assets, the rest as usual (null).
.method public shouldInterceptRequest(Landroid/webkit/WebView;Landroid/webkit/WebResourceRequest;)Landroid/webkit/WebResourceResponse;
    .locals 1
    invoke-interface {p2}, Landroid/webkit/WebResourceRequest;->getUrl()Landroid/net/Uri;
    move-result-object v0
    iget-object p1, p0, Ldev/bulwark/game/PageClient;->assets:Ldev/bulwark/game/AssetServer;
    invoke-virtual {p1, v0}, Ldev/bulwark/game/AssetServer;->respond(Landroid/net/Uri;)Landroid/webkit/WebResourceResponse;
    move-result-object v0
    return-object v0
.end method

# A navigation of the page: our own origin stays in the WebView (false), anything else is
# handed to the phone and never loaded here (true).
.method public shouldOverrideUrlLoading(Landroid/webkit/WebView;Landroid/webkit/WebResourceRequest;)Z
    .locals 1
    invoke-interface {p2}, Landroid/webkit/WebResourceRequest;->getUrl()Landroid/net/Uri;
    move-result-object v0
    invoke-static {v0}, Ldev/bulwark/game/AssetServer;->isOwn(Landroid/net/Uri;)Z
    move-result p1
    if-eqz p1, :elsewhere
    const/4 p1, 0x0
    return p1
    :elsewhere
    invoke-direct {p0, v0}, Ldev/bulwark/game/PageClient;->openLink(Landroid/net/Uri;)V
    const/4 p1, 0x1
    return p1
.end method

# The system ended the page's renderer. The WebView is dead then, and by default the whole
# app would be killed with it. Ended for memory (most often in the background): the activity
# is made again, and the game boots from its saved progress. Crashed: the activity ends, as a
# crash that came again at once would otherwise make it again without end.
.method public onRenderProcessGone(Landroid/webkit/WebView;Landroid/webkit/RenderProcessGoneDetail;)Z
    .locals 2
    iget-object v0, p0, Ldev/bulwark/game/PageClient;->activity:Landroid/app/Activity;
    invoke-virtual {p2}, Landroid/webkit/RenderProcessGoneDetail;->didCrash()Z
    move-result v1
    if-nez v1, :crashed
    invoke-virtual {v0}, Landroid/app/Activity;->recreate()V
    goto :done
    :crashed
    invoke-virtual {v0}, Landroid/app/Activity;->finish()V
    :done
    const/4 v0, 0x1
    return v0
.end method

# Opens an https:, http: or market: link in the app that shows it (a browser, the store),
# as a browser would: only apps that accept links from a browser (CATEGORY_BROWSABLE).
# Other schemes (intent:, javascript:, file:, content:...) are dropped, and a link no app
# takes (market: on a phone without a store) is too.
.method private openLink(Landroid/net/Uri;)V
    .locals 3
    invoke-virtual {p1}, Landroid/net/Uri;->normalizeScheme()Landroid/net/Uri;
    move-result-object p1
    invoke-virtual {p1}, Landroid/net/Uri;->getScheme()Ljava/lang/String;
    move-result-object v0
    const-string v1, "https"
    invoke-virtual {v1, v0}, Ljava/lang/String;->equals(Ljava/lang/Object;)Z
    move-result v1
    if-nez v1, :open
    const-string v1, "http"
    invoke-virtual {v1, v0}, Ljava/lang/String;->equals(Ljava/lang/Object;)Z
    move-result v1
    if-nez v1, :open
    const-string v1, "market"
    invoke-virtual {v1, v0}, Ljava/lang/String;->equals(Ljava/lang/Object;)Z
    move-result v1
    if-nez v1, :open
    return-void
    :open
    new-instance v0, Landroid/content/Intent;
    const-string v1, "android.intent.action.VIEW"
    invoke-direct {v0, v1, p1}, Landroid/content/Intent;-><init>(Ljava/lang/String;Landroid/net/Uri;)V
    const-string v1, "android.intent.category.BROWSABLE"
    invoke-virtual {v0, v1}, Landroid/content/Intent;->addCategory(Ljava/lang/String;)Landroid/content/Intent;
    iget-object v2, p0, Ldev/bulwark/game/PageClient;->activity:Landroid/app/Activity;
    :try_start
    invoke-virtual {v2, v0}, Landroid/app/Activity;->startActivity(Landroid/content/Intent;)V
    :try_end
    .catch Landroid/content/ActivityNotFoundException; {:try_start .. :try_end} :none
    :none
    return-void
.end method
