# The page's window client: window.close() from the game (yes in its leave dialog) ends the
# activity, as closing the tab would in a browser.
.class public Ldev/bulwark/game/WindowClient;
.super Landroid/webkit/WebChromeClient;

.field private final activity:Landroid/app/Activity;

.method public constructor <init>(Landroid/app/Activity;)V
    .locals 0
    invoke-direct {p0}, Landroid/webkit/WebChromeClient;-><init>()V
    iput-object p1, p0, Ldev/bulwark/game/WindowClient;->activity:Landroid/app/Activity;
    return-void
.end method

.method public onCloseWindow(Landroid/webkit/WebView;)V
    .locals 1
    iget-object v0, p0, Ldev/bulwark/game/WindowClient;->activity:Landroid/app/Activity;
    invoke-virtual {v0}, Landroid/app/Activity;->finish()V
    return-void
.end method
