package android.webkit;

public abstract class ServiceWorkerController {
  public static final ServiceWorkerController instance = new ServiceWorkerController() {};
  public ServiceWorkerClient client;

  public static ServiceWorkerController getInstance() { return instance; }
  public void setServiceWorkerClient(ServiceWorkerClient c) { client = c; }
}
