// Fades from the sharp picture to a blurred copy, by the distance from the focus.
#pragma pass depth=off cull=off

#pragma fragment
uniform sampler2D _CameraDepthTexture, _Blurred;
uniform vec4 _CurveParams;  // The slopes in front and behind, then where the focus starts and ends, of the far distance.
uniform float _Strength;

void main() {
    float depth = EyeDepth(texture(_CameraDepthTexture, vUv).r) / uClipPlanes.y;
    float blur = max((_CurveParams.z - depth) * _CurveParams.x, (depth - _CurveParams.w) * _CurveParams.y);
    blur = clamp(clamp(blur, 0.0, 1.0) * _Strength, 0.0, 1.0);
    oColor = vec4(mix(texture(_MainTex, vUv).rgb, texture(_Blurred, vUv).rgb, blur), 1.0);
}
