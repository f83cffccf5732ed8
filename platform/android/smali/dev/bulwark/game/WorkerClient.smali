# The service worker's client: its fetches (the offline cache filling itself) are served from
# the assets exactly as the page's are.
.class public Ldev/bulwark/game/WorkerClient;
.super Landroid/webkit/ServiceWorkerClient;

.field private final assets:Ldev/bulwark/game/AssetServer;

.method public constructor <init>(Ldev/bulwark/game/AssetServer;)V
    .locals 0
    invoke-direct {p0}, Landroid/webkit/ServiceWorkerClient;-><init>()V
    iput-object p1, p0, Ldev/bulwark/game/WorkerClient;->assets:Ldev/bulwark/game/AssetServer;
    return-void
.end method

.method public shouldInterceptRequest(Landroid/webkit/WebResourceRequest;)Landroid/webkit/WebResourceResponse;
    .locals 2
    invoke-interface {p1}, Landroid/webkit/WebResourceRequest;->getUrl()Landroid/net/Uri;
    move-result-object v0
    iget-object v1, p0, Ldev/bulwark/game/WorkerClient;->assets:Ldev/bulwark/game/AssetServer;
    invoke-virtual {v1, v0}, Ldev/bulwark/game/AssetServer;->respond(Landroid/net/Uri;)Landroid/webkit/WebResourceResponse;
    move-result-object v0
    return-object v0
.end method
