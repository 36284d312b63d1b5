// java PropsPrint FILE: loads FILE through a UTF-8 Reader into java.util.Properties and prints
// the table as `picquiz-tool props FILE` does: one JSON object, keys sorted, two spaces of
// indent. (Keys sort by UTF-16 units here and by UTF-8 bytes there; the two orders differ only
// between characters beyond U+FFFF and those from U+E000 on, which the comparison file lacks.)
import java.io.BufferedWriter;
import java.io.FileDescriptor;
import java.io.FileInputStream;
import java.io.FileOutputStream;
import java.io.IOException;
import java.io.InputStreamReader;
import java.io.OutputStreamWriter;
import java.io.Reader;
import java.io.Writer;
import java.nio.charset.StandardCharsets;
import java.util.Arrays;
import java.util.Properties;

public final class PropsPrint {
    private PropsPrint() {}

    private static final char[] HEX = "0123456789abcdef".toCharArray();

    static void quoted(Writer out, String text) throws IOException {
        out.write('"');
        int run = 0;
        for (int i = 0; i < text.length(); ++i) {
            char c = text.charAt(i);
            if (c >= 0x20 && c != '"' && c != '\\') {
                continue;
            }
            out.write(text, run, i - run);
            run = i + 1;
            switch (c) {
                case '"': out.write("\\\""); break;
                case '\\': out.write("\\\\"); break;
                case '\b': out.write("\\b"); break;
                case '\f': out.write("\\f"); break;
                case '\n': out.write("\\n"); break;
                case '\r': out.write("\\r"); break;
                case '\t': out.write("\\t"); break;
                default:
                    out.write("\\u00");
                    out.write(HEX[c >> 4]);
                    out.write(HEX[c & 0xF]);
            }
        }
        out.write(text, run, text.length() - run);
        out.write('"');
    }

    public static void main(String[] args) throws IOException {
        if (args.length != 1) {
            System.err.println("usage: java PropsPrint FILE");
            System.exit(2);
        }
        Properties table = new Properties();
        try (Reader reader = new InputStreamReader(new FileInputStream(args[0]),
                                                   StandardCharsets.UTF_8)) {
            table.load(reader);
        }
        String[] keys = table.keySet().toArray(new String[0]);
        Arrays.sort(keys);
        Writer out = new BufferedWriter(
            new OutputStreamWriter(new FileOutputStream(FileDescriptor.out), StandardCharsets.UTF_8),
            1 << 16);
        if (keys.length == 0) {
            out.write("{}");
        } else {
            out.write('{');
            for (int i = 0; i < keys.length; ++i) {
                out.write(i == 0 ? "\n  " : ",\n  ");
                quoted(out, keys[i]);
                out.write(": ");
                quoted(out, table.getProperty(keys[i]));
            }
            out.write("\n}");
        }
        out.write('\n');
        out.flush();
    }
}
