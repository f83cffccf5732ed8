package android.content.res;

import java.io.FileInputStream;
import java.io.IOException;
import java.io.InputStream;
import java.nio.file.Files;
import java.nio.file.Path;

// Reads "assets" from a folder, as the package's assets/ would be.
public final class AssetManager {
  private final Path root;

  public AssetManager(Path root) {
    this.root = root;
  }

  public InputStream open(String name) throws IOException {
    Path file = root.resolve(name);
    if (!Files.isRegularFile(file)) throw new java.io.FileNotFoundException(name);
    return new FileInputStream(file.toFile());
  }
}
