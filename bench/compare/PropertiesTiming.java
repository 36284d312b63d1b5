// java PropertiesTiming FILE WARMUPS RUNS: the java.util.Properties side of properties_timing.cpp.
// Loads FILE (read into memory once) through a UTF-8 Reader into a fresh Properties WARMUPS times
// untimed, then RUNS times timed; prints the median and fastest load and a digest of the table.
import java.io.ByteArrayInputStream;
import java.io.IOException;
import java.io.InputStreamReader;
import java.io.Reader;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Paths;
import java.util.Arrays;
import java.util.Map;
import java.util.Properties;

public final class PropertiesTiming {
    private PropertiesTiming() {}

    // FNV-1a over key, 0xFF, text (UTF-8); summed over the entries so their order does not count.
    static long digest(Properties table) {
        long sum = 0;
        for (Map.Entry<Object, Object> entry : table.entrySet()) {
            long h = 0xcbf29ce484222325L;
            for (byte b : ((String) entry.getKey()).getBytes(StandardCharsets.UTF_8)) {
                h = (h ^ (b & 0xff)) * 0x100000001b3L;
            }
            h = (h ^ 0xff) * 0x100000001b3L;
            for (byte b : ((String) entry.getValue()).getBytes(StandardCharsets.UTF_8)) {
                h = (h ^ (b & 0xff)) * 0x100000001b3L;
            }
            sum += h;
        }
        return sum;
    }

    public static void main(String[] args) throws IOException {
        if (args.length != 3) {
            System.err.println("usage: java PropertiesTiming FILE WARMUPS RUNS");
            System.exit(2);
        }
        byte[] bytes = Files.readAllBytes(Paths.get(args[0]));
        int warmups = Integer.parseInt(args[1]);
        int runs = Math.max(1, Integer.parseInt(args[2]));
        double[] millis = new double[runs];
        int entries = 0;
        long digest = 0;
        for (int i = 0; i < warmups + runs; ++i) {
            Properties table = new Properties();
            long start = System.nanoTime();
            try (Reader reader = new InputStreamReader(new ByteArrayInputStream(bytes),
                                                       StandardCharsets.UTF_8)) {
                table.load(reader);
            }
            long stop = System.nanoTime();
            if (i >= warmups) {
                millis[i - warmups] = (stop - start) / 1e6;
            }
            if (i == 0) {
                entries = table.size();
                digest = digest(table);
            }
        }
        Arrays.sort(millis);
        System.out.printf("median_ms=%.3f min_ms=%.3f entries=%d digest=%016x%n",
                          millis[runs / 2], millis[0], entries, digest);
    }
}
